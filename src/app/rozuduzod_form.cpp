#include "app/rozuduzod_form.hpp"

#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>
#include <optional>
#include <string_view>

#include "app/application.hpp"
#include "app/form_font.hpp"
#include "app/main_icon.hpp"
#include "app/string_grid.hpp"
#include "core/dates.hpp"
#include "core/log/grid_header.hpp"
#include "core/log/log_reader.hpp"
#include "core/log/log_writer.hpp"
#include "form/form_facts.hpp"

namespace rozuduzod {
namespace {

// A text of the form's facts (UTF-8) on the screen.
QString ScreenText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QRect BoundsOf(const form::Control& control) {
    const form::Bounds& bounds = control.bounds;
    return {bounds.left, bounds.top, bounds.width, bounds.height};
}

// A control of the top panel, named, placed and with its text and hint as the form's facts say.
template <typename Widget>
Widget* CreateControl(QWidget* panel, const form::Control& control) {
    auto* const widget = new Widget(ScreenText(control.text), panel);
    widget->setObjectName(ScreenText(control.name));
    if (!control.hint.empty()) {
        widget->setToolTip(ScreenText(control.hint));
    }
    widget->setGeometry(BoundsOf(control));
    return widget;
}

// The one local file a drag brings, which the window takes as a copy; none for text, several
// files, a folder, an address elsewhere than on this computer, or a drag that can only move what
// it brings.
std::optional<QString> DroppedFile(const QDropEvent& event) {
    const QMimeData* const data = event.mimeData();
    if (data == nullptr || !event.possibleActions().testFlag(Qt::CopyAction)) {
        return std::nullopt;
    }
    const QList<QUrl> addresses = data->urls();
    if (addresses.size() != 1 || !addresses.constFirst().isLocalFile()) {
        return std::nullopt;
    }
    const QString path = addresses.constFirst().toLocalFile();
    if (path.isEmpty() || QFileInfo(path).isDir()) {
        return std::nullopt;
    }
    // As the open dialog gives a chosen file: its absolute path, without "." or "..".
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Takes a drag that brings a file the window opens, as a copy, and refuses any other.
void AnswerDrag(QDropEvent& event) {
    if (DroppedFile(event)) {
        event.setDropAction(Qt::CopyAction);
        event.accept();
    } else {
        event.ignore();
    }
}

}  // namespace

TRozudUzodForm::TRozudUzodForm(Application& application, const LocaleValues& locale,
                               QWidget* parent)
    : QWidget(parent),
      SaveDialog(this, FileDialog::Kind::kSave,
                 {QStringLiteral("全てのﾌｧｲﾙ (*)"), QStringLiteral("CSVﾌｧｲﾙ (*.csv)")}),
      OpenDialog(this, FileDialog::Kind::kOpen, {QStringLiteral("ﾃﾞｰﾀﾌｧｲﾙ (*.dat)")}),
      application_(application),
      locale_(locale) {
    setObjectName(QStringLiteral("RozudUzodForm"));
    setAcceptDrops(true);
    application_.AddForm(*this);
    setWindowTitle(ScreenText(form::kTitleBeforeCreate));
    setFont(FormFont());
    CreateTopPanel();
    CreateGrid();
    auto* const layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(TopPanel);
    layout->addWidget(DirazStringGrid, 1);
    setTabOrder(OpenButton, SaveButton);
    setTabOrder(SaveButton, TenkiEdit);
    setTabOrder(TenkiEdit, DirazStringGrid);
    OpenButton->setFocus();
    resize(form::kClientWidth, form::kClientHeight);
    CentreOnScreen();
    ConnectHandlers();
    application_.RunHandler([this] { FormCreate(this); });
}

void TRozudUzodForm::CreateTopPanel() {
    TopPanel = new QWidget(this);
    TopPanel->setObjectName(QStringLiteral("TopPanel"));
    TopPanel->setFixedHeight(form::kPanelHeight);
    TenkiLabel = CreateControl<QLabel>(TopPanel, form::kTenkiLabel);
    OpenButton = CreateControl<QPushButton>(TopPanel, form::kOpenButton);
    SaveButton = CreateControl<QPushButton>(TopPanel, form::kSaveButton);
    TenkiEdit = CreateControl<QLineEdit>(TopPanel, form::kTenkiEdit);
    TenkiEdit->installEventFilter(this);
}

void TRozudUzodForm::CreateGrid() {
    DirazStringGrid = new StringGrid(kGridColumnCount, kGridRowsAtStart, this);
    DirazStringGrid->setObjectName(QStringLiteral("DirazStringGrid"));
    DirazStringGrid->SetDefaultRowHeight(form::kGridRowHeight);
    for (int column = 0; column < kGridColumnCount; ++column) {
        DirazStringGrid->SetColWidth(column, form::kGridColumnWidths[static_cast<size_t>(column)]);
    }
}

void TRozudUzodForm::ConnectHandlers() {
    connect(OpenButton, &QPushButton::clicked, this,
            [this] { application_.RunHandler([this] { OpenButtonClick(OpenButton); }); });
    connect(SaveButton, &QPushButton::clicked, this,
            [this] { application_.RunHandler([this] { SaveButtonClick(SaveButton); }); });
}

void TRozudUzodForm::CentreOnScreen() {
    const QRect screen_area = screen()->geometry();
    move(screen_area.center() - rect().center());
}

void TRozudUzodForm::dragEnterEvent(QDragEnterEvent* event) { AnswerDrag(*event); }

void TRozudUzodForm::dragMoveEvent(QDragMoveEvent* event) { AnswerDrag(*event); }

void TRozudUzodForm::dropEvent(QDropEvent* event) {
    const std::optional<QString> file = DroppedFile(*event);
    if (!file) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Opened on the next turn of the event loop, so that the drop ends at once for the program
    // it came from, which would otherwise wait until an error box is closed.
    QMetaObject::invokeMethod(
        this,
        [this, file_name = *file] {
            application_.RunHandler([this, &file_name] { FormDropFile(this, file_name); });
        },
        Qt::QueuedConnection);
}

bool TRozudUzodForm::eventFilter(QObject* watched, QEvent* event) {
    // A drag the weather box leaves goes on to the window, which holds it.
    if (watched == TenkiEdit && event->type() == QEvent::DragEnter) {
        const QMimeData* const data = static_cast<QDragEnterEvent*>(event)->mimeData();
        if (data != nullptr && data->hasUrls()) {
            event->ignore();
            return true;
        }
    }
    return false;
}

void TRozudUzodForm::OpenButtonClick(QObject* /*Sender*/) {
    if (!OpenDialog.Execute()) {
        return;
    }
    ReadOpenedLog();
}

void TRozudUzodForm::FormDropFile(QObject* /*Sender*/, const QString& FileName) {
    // Offered the next time the open dialog opens, as a file confirmed there is.
    OpenDialog.SetFileName(FileName);
    ReadOpenedLog();
}

void TRozudUzodForm::ReadOpenedLog() {
    const StringGrid::UpdateBatch batch(*DirazStringGrid);
    ReadSourceLog(LocalPath(OpenDialog.FileName()), fuel_log_, *DirazStringGrid, locale_);
}

void TRozudUzodForm::FormCreate(QObject* /*Sender*/) {
    const QIcon icon = MainIcon();
    application_.SetIcon(icon);
    setWindowIcon(icon);
    application_.SetHintHidePause(form::kHintHidePause);
    setWindowTitle(ScreenText(form::kTitle));
    application_.SetTitle(windowTitle());
    WriteGridHeaderRow(*DirazStringGrid);
    ReadDefaultGasNames(fuel_log_.GasNames);
    OpenDialog.SetFileName(ScreenText(form::kOpenFileName));
    SaveDialog.SetFileName(ScreenText(form::kSaveFileName));
}

void TRozudUzodForm::SaveButtonClick(QObject* /*Sender*/) {
    if (!SaveDialog.Execute()) {
        return;
    }
    WriteConvertedLog(LocalPath(SaveDialog.FileName()), fuel_log_,
                      WeatherText(TenkiEdit->text().toStdString()), locale_);
}

void TRozudUzodForm::SplitDateText(std::string_view Text, uint16_t& Y, uint16_t& M,
                                   uint16_t& D) const {
    const DateWords words = rozuduzod::SplitDateText(Text);
    Y = words.year;
    M = words.month;
    D = words.day;
}

void TRozudUzodForm::WeekdayText(uint16_t Y, uint16_t M, uint16_t D, std::string& Result) const {
    Result = rozuduzod::WeekdayText({.year = Y, .month = M, .day = D}, locale_);
}

}  // namespace rozuduzod
