#include "app/error_display.hpp"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QWidget>
#include <algorithm>

#include "app/activation_return.hpp"
#include "core/errors/errors.hpp"
#include "core/locale_values.hpp"
#include "core/text/shift_jis.hpp"

namespace rozuduzod {
namespace {

// A title bar with a caption and a close button, and no minimise or maximise button.
constexpr Qt::WindowFlags kBoxFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                      Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// What a title bar holds besides the caption: the window's icon, its close button and the bar's
// edges, with room to spare for the larger buttons of some desktops.
constexpr int kTitleBarFurnitureWidth = 96;

// The width a title bar wants for the whole caption: set bold in the desktop's title font or in
// the box's face, whichever is wider, as title bars use either.
int TitleBarWidth(const QMessageBox& box) {
    QFont title_font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    title_font.setBold(true);
    QFont box_font = box.font();
    box_font.setBold(true);
    const QString& caption = box.windowTitle();
    return std::max(QFontMetrics(title_font).horizontalAdvance(caption),
                    QFontMetrics(box_font).horizontalAdvance(caption)) +
           kTitleBarFurnitureWidth;
}

// The box sizes itself to its text, and to its caption only as far as a title bar in its own
// face needs, which a window manager's title bar cuts short. An empty row as wide as the title
// bar wants keeps it from being narrower.
void KeepWideEnoughForCaption(QMessageBox& box) {
    auto* const grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) {
        return;
    }
    const QMargins margins = grid->contentsMargins();
    const int width = TitleBarWidth(box) - margins.left() - margins.right();
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

void ShowBox(QMessageBox::Icon icon, QWidget* owner, const QString& caption, const QString& text) {
    const ActivationReturn activation_return;
    QMessageBox box(icon, caption, text, QMessageBox::Ok, owner);
    box.setWindowModality(Qt::ApplicationModal);
    // Set after the modality, which puts back the title bar buttons a dialog has by default.
    box.setWindowFlags(kBoxFlags);
    KeepWideEnoughForCaption(box);
    box.exec();
}

}  // namespace

QString ErrorText(const std::exception_ptr& error) {
    return QString::fromStdString(ShiftJisToUtf8(UserMessage(error)));
}

void ShowErrorBox(QWidget* owner, const QString& caption, const QString& text) {
    ShowBox(QMessageBox::Critical, owner, caption, text);
}

void ShowWarningBox(QWidget* owner, const QString& caption, const QString& text) {
    ShowBox(QMessageBox::Warning, owner, caption, text);
}

void TellUnavailableLocale(const QString& caption, const LocaleValues& locale) {
    if (locale.unavailable_locale) {
        ShowWarningBox(nullptr, caption,
                       QString::fromStdString(*locale.unavailable_locale) + QStringLiteral(": ") +
                           QString::fromStdString(ShiftJisToUtf8(UnavailableLocaleMessage())));
    }
}

}  // namespace rozuduzod
