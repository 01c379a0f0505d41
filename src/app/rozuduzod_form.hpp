#pragma once
// The program's only window: two buttons that open a source log and save the converted log, the
// weather text every converted record carries, and the grid that shows the fill-up records.

#include <QWidget>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/file_dialog.hpp"
#include "core/locale_values.hpp"
#include "core/log/fuel_log.hpp"

class QLabel;
class QLineEdit;
class QPushButton;

namespace rozuduzod {

class Application;
class StringGrid;

class TRozudUzodForm final : public QWidget {
    Q_OBJECT

  public:
    // Lays the window out and runs FormCreate; an error there is shown before the window is and
    // leaves the rest of FormCreate undone.
    TRozudUzodForm(Application& application, const LocaleValues& locale, QWidget* parent = nullptr);

    // The components, by the names the handlers, the tests and the browser page use.
    StringGrid* DirazStringGrid;
    QWidget* TopPanel;
    QPushButton* OpenButton;
    FileDialog SaveDialog;
    FileDialog OpenDialog;
    QPushButton* SaveButton;
    QLineEdit* TenkiEdit;
    QLabel* TenkiLabel;

    // Event handlers; Sender is the object that raised the event.
    void OpenButtonClick(QObject* Sender);
    void FormCreate(QObject* Sender);
    void SaveButtonClick(QObject* Sender);
    // A file dropped onto the window, opened as a file confirmed in the open dialog is.
    void FormDropFile(QObject* Sender, const QString& FileName);

    // The date functions of the converted log as methods of the form: the words and the weekday
    // name come back through the arguments, which are always written.
    void SplitDateText(std::string_view Text, uint16_t& Y, uint16_t& M, uint16_t& D) const;
    // The weekday in the form's locale; "？" for a date that does not exist.
    void WeekdayText(uint16_t Y, uint16_t M, uint16_t D, std::string& Result) const;

  protected:
    // The window takes a drag that brings one local file as a copy, anywhere on it, the weather
    // box included, and refuses any other drag without a word.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The weather box takes dragged text, as an edit box does, and leaves files and addresses,
    // which some programs drag with their names as text too, to the window.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateTopPanel();
    void CreateGrid();
    void ConnectHandlers();
    void CentreOnScreen();
    // Reads the file the open dialog holds into the grid.
    void ReadOpenedLog();

    Application& application_;
    const LocaleValues locale_;
    // The fuel log the handlers share. The window lives as long as the program, and there is one
    // window, so the log is there for the whole run, once.
    FuelLogState fuel_log_;
};

}  // namespace rozuduzod
