// The window, in a browser: the panel's buttons and weather edit, the grid, the error box, and
// the files, chosen with the browser's pickers. The conversions are the core's (page.cpp); this
// script only carries bytes and texts between the page and the core.
(function () {
  "use strict";

  const byId = (id) => document.getElementById(id);
  const form = {
    OpenButton: byId("OpenButton"),
    SaveButton: byId("SaveButton"),
    GasButton: byId("GasButton"),
    TenkiEdit: byId("TenkiEdit"),
    OpenDialog: byId("OpenDialog"),
    GasDialog: byId("GasDialog"),
    DirazStringGrid: byId("DirazStringGrid"),
    ErrorBox: byId("ErrorBox"),
    ReplaceBox: byId("ReplaceBox"),
    SaveAsBox: byId("SaveAsBox"),
  };

  // The window's column widths in pixels, and the names its dialogs offer (kFormFacts: the
  // form's facts, written into the page when it is built).
  const kColumnWidths = kFormFacts.columnWidths;
  const kDefaultSaveName = kFormFacts.saveFileName;
  const kGasListName = kFormFacts.gasListName;
  const kGasListKey = `RozudUzod ${kGasListName}`;
  const kSizingEdge = 4;

  // --- The grid ---

  // Rows shown as the row count says; a cell's text may be set in any row, also one beyond the
  // row count, where it is kept hidden until the row count covers it. Each column's width is a
  // rule of the grid's own style sheet, which dragging the right edge of a header cell changes.
  class StringGrid {
    constructor(table) {
      this.table = table;
      this.head = table.tHead;
      this.body = table.tBodies[0];
      this.rows = [];
      this.rowCount = 0;
      this.widths = kColumnWidths.slice();
      this.widthRules = document.createElement("style");
      document.head.appendChild(this.widthRules);
      this.applyWidths();
      // A row's number is drawn as a header cell, but is a cell: the empty rows' numbers would
      // be headers without a text.
      this.bodyRow = document.createElement("tr");
      for (let column = 0; column < kColumnWidths.length; column++) {
        this.bodyRow.appendChild(document.createElement("td"));
      }
      this.allowColumnSizing();
    }

    setCell(column, row, text) {
      this.rowAt(row).cells[column].textContent = text;
    }

    setRowCount(rowCount) {
      this.rowAt(rowCount - 1);
      const low = Math.min(rowCount, this.rowCount);
      const high = Math.min(Math.max(rowCount, this.rowCount), this.rows.length);
      for (let row = low; row < high; row++) {
        this.rows[row].hidden = row >= rowCount;
      }
      this.rowCount = rowCount;
    }

    // What the core has stored since it last showed cells: (column, row, length) triples with
    // their texts one after the other, and the row count. A cell set more than once shows its
    // last text.
    showCells(cells, texts, rowCount) {
      const count = cells.length / 3;
      const starts = new Array(count);
      let lastRow = 0;
      for (let cell = 0, start = 0; cell < count; cell++) {
        starts[cell] = start;
        start += cells[3 * cell + 2];
        lastRow = Math.max(lastRow, cells[3 * cell + 1]);
      }
      // New rows take their texts before they join the page, which then lays them out once.
      const newRows = document.createDocumentFragment();
      this.rowAt(lastRow, newRows);
      const shown = new Set();
      for (let cell = count - 1; cell >= 0; cell--) {
        const column = cells[3 * cell];
        const row = cells[3 * cell + 1];
        const key = row * kColumnWidths.length + column;
        if (!shown.has(key)) {
          shown.add(key);
          this.setCell(column, row, texts.substr(starts[cell], cells[3 * cell + 2]));
        }
      }
      this.body.appendChild(newRows);
      this.setRowCount(rowCount);
    }

    // Row `row`, made (hidden, unless the row count covers it) with the rows before it; new rows
    // of the body go to `parent`.
    rowAt(row, parent = this.body) {
      while (this.rows.length <= row) {
        const index = this.rows.length;
        let element;
        if (index === 0) {
          element = document.createElement("tr");
          for (let column = 0; column < kColumnWidths.length; column++) {
            element.appendChild(document.createElement("th"));
          }
          this.head.appendChild(element);
        } else {
          element = this.bodyRow.cloneNode(true);
          parent.appendChild(element);
        }
        element.hidden = index >= this.rowCount;
        this.rows.push(element);
      }
      return this.rows[row];
    }

    applyWidths() {
      const total = this.widths.reduce((sum, width) => sum + width, 0);
      this.widthRules.textContent = this.widths.map((width, column) =>
        `#DirazStringGrid tr > :nth-child(${column + 1}) ` +
        `{ width: calc(${width}px * var(--scale)); }`).join("\n") +
        `\n#DirazStringGrid { width: calc(${total}px * var(--scale)); }`;
    }

    // A column is widened or narrowed by dragging the right edge of its header cell.
    allowColumnSizing() {
      const edgeColumn = (event) => {
        const cell = event.target.closest("th");
        if (!cell || cell.parentElement !== this.rows[0]) {
          return -1;
        }
        const bounds = cell.getBoundingClientRect();
        return bounds.right - event.clientX <= kSizingEdge ? cell.cellIndex : -1;
      };
      this.head.addEventListener("pointerdown", (event) => {
        const column = edgeColumn(event);
        if (column < 0) {
          return;
        }
        event.preventDefault();
        this.head.setPointerCapture(event.pointerId);
        const scale = parseFloat(getComputedStyle(this.table).getPropertyValue("--scale"));
        this.sizing = {column, startX: event.clientX, width: this.widths[column], scale};
      });
      this.head.addEventListener("pointermove", (event) => {
        if (!this.sizing) {
          event.target.classList.toggle("sizing", edgeColumn(event) >= 0);
          return;
        }
        const moved = (event.clientX - this.sizing.startX) / this.sizing.scale;
        this.widths[this.sizing.column] = Math.max(1, this.sizing.width + moved);
        this.applyWidths();
      });
      const stop = () => { this.sizing = null; };
      this.head.addEventListener("pointerup", stop);
      this.head.addEventListener("pointercancel", stop);
    }
  }

  // --- Crossing to the core ---

  const utf8Decoder = new TextDecoder();
  const utf8Encoder = new TextEncoder();

  Module.pageText = (pointer, size) => utf8Decoder.decode(HEAPU8.subarray(pointer, pointer + size));

  // An error the core has put in the words of the error box.
  class BoxMessage extends Error {}

  function coreMessage() {
    return new BoxMessage(Module.pageText(_PageMessage(), _PageMessageSize()));
  }

  // Runs a core function that returns 0, or 1 with the message of the error that ended it.
  function core(result) {
    if (result !== 0) {
      throw coreMessage();
    }
  }

  // Hands `bytes` to `action` as a pointer and a size in the core's memory.
  function withBytes(bytes, action) {
    const pointer = _malloc(Math.max(bytes.length, 1));
    if (!pointer) {
      throw new RangeError("no memory for the file's bytes");
    }
    try {
      HEAPU8.set(bytes, pointer);
      return action(pointer, bytes.length);
    } finally {
      _free(pointer);
    }
  }

  // The file error code of what went wrong with a file in the browser.
  const kFileErrorCodes = kFormFacts.fileErrorCodes;

  // The words of the error box for anything that ends a handler.
  function boxTextOf(error) {
    if (error instanceof BoxMessage) {
      return error.message;
    }
    if (error instanceof RangeError) {
      _PageKeepOutOfMemoryMessage();
    } else if (error && error.name in kFileErrorCodes) {
      _PageKeepFileErrorMessage(kFileErrorCodes[error.name]);
    } else {
      _PageKeepUnexpectedErrorMessage();
    }
    return coreMessage().message;
  }

  // --- The boxes ---

  // Shows a modal box until one of its buttons (or Escape) closes it; the value of the button
  // that closed it, "" for Escape.
  function showBox(box) {
    box.returnValue = "";
    return new Promise((resolve) => {
      box.addEventListener("close", () => resolve(box.returnValue), {once: true});
      box.showModal();
      box.querySelector("[autofocus]").focus();
    });
  }

  function showError(error) {
    byId("ErrorText").textContent = boxTextOf(error);
    return showBox(form.ErrorBox);
  }

  // The language of the page's own words, as for the day names: the first of the browser's
  // languages the date formats know, names that are no language tag ("C") passed over.
  function speaksJapanese() {
    const tags = (navigator.languages && navigator.languages.length
                  ? navigator.languages : [navigator.language]).filter((name) => {
      try {
        return Intl.getCanonicalLocales(name).length > 0;
      } catch (error) {
        return false;
      }
    });
    return new Intl.DateTimeFormat(tags).resolvedOptions().locale.split("-")[0] === "ja";
  }

  // The save dialog's words (Qt's, in English or Japanese): its name field and buttons, and its
  // question before replacing a file, whose default is No.
  const kSaveWords = {
    en: {caption: "Save As", name: "File <u>n</u>ame:", save: "<u>S</u>ave", cancel: "Cancel",
         text: "%1 already exists.\nDo you want to replace it?",
         yes: "<u>Y</u>es", no: "<u>N</u>o"},
    ja: {caption: "名前を付けて保存", name: "ファイル名(<u>N</u>):", save: "保存(<u>S</u>)",
         cancel: "キャンセル", text: "%1 は既に存在します。\n置き換えますか?",
         yes: "はい(<u>Y</u>)", no: "いいえ(<u>N</u>)"},
  };

  function saveWords() {
    return kSaveWords[speaksJapanese() ? "ja" : "en"];
  }

  // The name to save under, `name` offered; null when cancelled.
  async function askName(name) {
    const words = saveWords();
    byId("SaveAsCaption").textContent = words.caption;
    byId("SaveAsLabel").innerHTML = words.name;
    byId("SaveAsSave").innerHTML = words.save;
    byId("SaveAsCancel").textContent = words.cancel;
    const field = byId("SaveAsName");
    field.value = name;
    const answer = showBox(form.SaveAsBox);
    // The name without its extension is selected, to be typed over, as in the window (once
    // the field has the focus: WebKit forgets a selection made before).
    const dot = name.lastIndexOf(".");
    field.setSelectionRange(0, dot > 0 ? dot : name.length);
    return (await answer) === "save" ? field.value : null;
  }

  async function askToReplace(name) {
    const words = saveWords();
    byId("ReplaceCaption").textContent = words.caption;
    byId("ReplaceText").textContent = words.text.replace("%1", name);
    byId("ReplaceYes").innerHTML = words.yes;
    byId("ReplaceNo").innerHTML = words.no;
    return (await showBox(form.ReplaceBox)) === "yes";
  }

  // --- Handlers ---

  // One handler at a time, as in the window: a click while another handler waits for a picker
  // or a file, or while the error box is open, does nothing. An error ends the handler and is
  // shown in the box.
  let busy = true;  // until the page has started, and for good if it could not
  function handler(action) {
    return async () => {
      if (busy || form.ErrorBox.open) {
        return;
      }
      busy = true;
      // The grid says it may change until the handler is over, for assistive technology (and
      // the page's tests) to wait for; an error box is the handler's end.
      form.DirazStringGrid.setAttribute("aria-busy", "true");
      try {
        await action();
      } catch (error) {
        form.DirazStringGrid.removeAttribute("aria-busy");
        await showError(error);
      } finally {
        form.DirazStringGrid.removeAttribute("aria-busy");
        busy = false;
      }
    };
  }

  // The browser's own open picker where it has one (looked for at each use), else the file
  // input, whose choice arrives later through its change event. None when cancelled.
  async function chooseFiles(input, options) {
    if (typeof window.showOpenFilePicker !== "function") {
      input.click();
      return [];
    }
    const handles = await unlessCancelled(window.showOpenFilePicker(options));
    return Promise.all((handles || []).map((handle) => handle.getFile()));
  }

  async function bytesOf(file) {
    return new Uint8Array(await file.arrayBuffer());
  }

  // The log last opened, kept to be read again with a gas name list chosen after it.
  let openedLog = null;
  // Whether a gas name list was ever chosen (and kept) here: until then a log opened is told to
  // have empty gas names.
  let gasListChosen = false;

  // A log that cannot be read is not read again with a gas name list either.
  async function openSourceLog(file) {
    _PageConfirmOpen();
    openedLog = null;
    openedLog = await bytesOf(file);
    readOpenedLog();
  }

  function readOpenedLog() {
    byId("GasNote").hidden = gasListChosen;
    core(withBytes(openedLog, _PageOpen));
  }

  // The files chosen to open, or dropped: the one named gas.dat is the gas name list and is
  // read first, another is the log. A gas name list alone serves the log already open.
  async function openFiles(files) {
    const gasList = files.find((file) => file.name.toLowerCase() === kGasListName);
    const log = files.find((file) => file !== gasList);
    if (gasList) {
      await readGasList(gasList, !log);
    }
    if (log) {
      await openSourceLog(log);
    }
  }

  // The gas name list serves from now on: the log already open is read again with its names,
  // unless another is opened with it. It is kept in the browser's storage to be read again at
  // the next start, as gas.dat is.
  async function readGasList(file, readLogAgain = true) {
    const bytes = await bytesOf(file);
    core(withBytes(bytes, _PageReadGasList));
    gasListChosen = true;
    byId("GasNote").hidden = true;
    if (readLogAgain && openedLog) {
      _PageConfirmOpen();
      readOpenedLog();
    }
    try {
      localStorage.setItem(kGasListKey, textOfBytes(bytes));
    } catch (error) {
      // Storage refused (full, or switched off): the list serves until the page is closed.
    }
  }

  // Storage keeps texts: each byte is kept as the character of its value.
  function textOfBytes(bytes) {
    const kChunk = 8192;
    let text = "";
    for (let at = 0; at < bytes.length; at += kChunk) {
      text += String.fromCharCode.apply(null, bytes.subarray(at, at + kChunk));
    }
    return text;
  }

  function keptGasList() {
    let kept = null;
    try {
      kept = localStorage.getItem(kGasListKey);
    } catch (error) {
      // No storage here: there is no kept list.
    }
    return kept === null ? null : Uint8Array.from(kept, (character) => character.charCodeAt(0));
  }

  let saveName = kDefaultSaveName;

  // The save pickers of Windows and macOS ask before replacing a file. Others (GTK's, as
  // Chromium shows it on Linux) do not, and the browser empties the chosen file before the page
  // hears of it: there the page chooses a folder instead and asks itself before replacing.
  function savePickerAsks() {
    const platform = (navigator.userAgentData && navigator.userAgentData.platform) ||
                     navigator.platform || "";
    return /^(win|mac)/i.test(platform);
  }

  // The converted log first, so that a log that cannot be converted never has the browser make
  // a file for it; then the file chosen, replaced whole, or a download where the browser cannot
  // write a chosen file (a download never replaces a file unasked).
  async function save() {
    const weather = utf8Encoder.encode(form.TenkiEdit.value);
    core(withBytes(weather, _PageConvert));
    const bytes = HEAPU8.slice(_PageConvertedLog(), _PageConvertedLog() + _PageConvertedLogSize());
    let handle;
    if (typeof window.showSaveFilePicker === "function" &&
        (savePickerAsks() || typeof window.showDirectoryPicker !== "function")) {
      handle = await unlessCancelled(window.showSaveFilePicker({suggestedName: saveName}));
    } else if (typeof window.showDirectoryPicker === "function") {
      handle = await fileInChosenFolder(saveName);
    } else {
      download(bytes, saveName);
      return;
    }
    if (handle) {
      saveName = handle.name;
      await writeWhole(handle, bytes);
    }
  }

  // What a picker gives, or null when the user cancelled it.
  async function unlessCancelled(picked) {
    try {
      return await picked;
    } catch (error) {
      if (error.name === "AbortError") {
        return null;
      }
      throw error;
    }
  }

  // A file in a folder the user chooses, under the name typed (`offered` offered), after asking
  // whether to replace it if it is there already; null when cancelled. As in the window, No
  // goes back to the name, to choose another or cancel.
  async function fileInChosenFolder(offered) {
    const folder = await unlessCancelled(
      window.showDirectoryPicker({id: "save", mode: "readwrite"}));
    let name = offered;
    while (folder && (name = await askName(name))) {
      const existing = await existingFile(folder, name);
      if (!existing) {
        return folder.getFileHandle(name, {create: true});
      }
      if (await askToReplace(name)) {
        return existing;
      }
    }
    return null;
  }

  async function existingFile(folder, name) {
    try {
      return await folder.getFileHandle(name);
    } catch (error) {
      if (error.name === "NotFoundError") {
        return null;
      }
      throw error;
    }
  }

  // The file is written beside the chosen one and takes its place when closed: a failed
  // write leaves the chosen file as it was.
  async function writeWhole(handle, bytes) {
    const writable = await handle.createWritable();
    try {
      await writable.write(bytes);
      await writable.close();
    } catch (error) {
      await writable.abort().catch(() => {});
      throw error;
    }
  }

  function download(bytes, name) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], {type: "application/octet-stream"}));
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  const OpenButtonClick = handler(async () => {
    await openFiles(await chooseFiles(form.OpenDialog, {
      multiple: true,
      types: [{description: "ﾃﾞｰﾀﾌｧｲﾙ", accept: {"application/octet-stream": [".dat"]}}],
    }));
  });
  const SaveButtonClick = handler(save);
  const GasButtonClick = handler(async () => {
    const [file] = await chooseFiles(form.GasDialog, {});
    if (file) {
      await readGasList(file);
    }
  });

  // Files chosen in a file input are read as files confirmed in the open dialog.
  function whenChosen(input, read) {
    input.addEventListener("change", () => {
      const files = [...input.files];
      input.value = "";
      if (files.length) {
        handler(() => read(files))();
      }
    });
  }

  // Files dropped onto the page are opened as Open does.
  function takeDroppedFiles() {
    const carriesFiles = (event) =>
      event.dataTransfer && [...event.dataTransfer.types].includes("Files");
    for (const type of ["dragenter", "dragover"]) {
      document.addEventListener(type, (event) => {
        if (carriesFiles(event)) {
          event.preventDefault();
          event.dataTransfer.dropEffect = "copy";
        }
      });
    }
    document.addEventListener("drop", (event) => {
      if (carriesFiles(event)) {
        event.preventDefault();
        const files = [...event.dataTransfer.files];
        handler(() => openFiles(files))();
      }
    });
  }

  // --- Start-up ---

  // Whether the core has started: without it the buttons do nothing.
  let started = false;

  // Whether the engine draws the grid's point smoothed, in grey pixels, as WebKitGTK draws a
  // face that asks to be drawn unsmoothed at 12 px, and Chromium the same face at 15 px.
  function pointIsSmoothed() {
    const canvas = document.createElement("canvas");
    canvas.width = canvas.height = 16;
    const context = canvas.getContext("2d");
    if (!context) {
      return false;
    }
    const style = getComputedStyle(form.DirazStringGrid);
    context.fillStyle = "#fff";
    context.fillRect(0, 0, 16, 16);
    context.fillStyle = "#000";
    context.font = `${style.fontSize} ${style.fontFamily}`;
    context.fillText(".", 4, 12);
    const pixels = context.getImageData(0, 0, 16, 16).data;
    for (let at = 0; at < pixels.length; at += 4) {
      if (pixels[at] !== 0 && pixels[at] !== 255) {
        return true;
      }
    }
    return false;
  }

  function FormCreate() {
    document.documentElement.classList.toggle("smoothed-points", pointIsSmoothed());
    byId("ErrorCaption").textContent = document.querySelector("title").textContent;
    Module.pageGrid = new StringGrid(form.DirazStringGrid);
    core(_PageStart());
    started = true;
    const kept = keptGasList();
    if (kept) {
      core(withBytes(kept, _PageReadGasList));
      gasListChosen = true;
    }
  }

  function connectHandlers() {
    form.OpenButton.addEventListener("click", OpenButtonClick);
    form.SaveButton.addEventListener("click", SaveButtonClick);
    form.GasButton.addEventListener("click", GasButtonClick);
    whenChosen(form.OpenDialog, openFiles);
    whenChosen(form.GasDialog, ([file]) => readGasList(file));
    takeDroppedFiles();
    // Y and N answer the question, with Alt or without, as in the window's box.
    const answers = {y: byId("ReplaceYes"), n: byId("ReplaceNo")};
    form.ReplaceBox.addEventListener("keydown", (event) => {
      const button = answers[event.key.toLowerCase()];
      if (button && !event.ctrlKey && !event.metaKey && !event.shiftKey) {
        event.preventDefault();
        event.stopPropagation();
        button.click();
      }
    });
    // Alt+O, Alt+S and Alt+G press the buttons, as in the window, also in browsers whose own
    // access-key chord is another; where the browser has taken the key as its access key
    // already, it has said so.
    const keys = {o: form.OpenButton, s: form.SaveButton, g: form.GasButton};
    document.addEventListener("keydown", (event) => {
      const button = keys[event.key.toLowerCase()];
      if (button && event.altKey && !event.ctrlKey && !event.metaKey && !event.shiftKey &&
          !event.defaultPrevented) {
        event.preventDefault();
        button.click();
      }
    });
  }

  Module.onRuntimeInitialized = async () => {
    connectHandlers();
    try {
      FormCreate();
    } catch (error) {
      await showError(error);
    }
    busy = !started;
  };
})();
