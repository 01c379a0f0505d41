#include "main_block.hpp"

#include <QApplication>

#include "application.hpp"
#include "error_display.hpp"
#include "form_font.hpp"
#include "locale_values.hpp"
#include "main_icon.hpp"
#include "rozuduzod_form.hpp"
#include "shift_jis.hpp"

namespace rozuduzod {
namespace {

// A locale the user's settings name that could not be loaded is told before the window shows,
// with its name: the day names and the decimal separator the window uses are then the fallbacks.
void TellUnavailableLocale(const Application& application, const LocaleValues& locale) {
    if (locale.unavailable_locale) {
        ShowWarningBox(nullptr, application.Title(),
                       QString::fromStdString(*locale.unavailable_locale) + QStringLiteral(": ") +
                           QString::fromStdString(ShiftJisToUtf8(UnavailableLocaleMessage())));
    }
}

}  // namespace

int RunMainBlock(int& argc, char** argv, const std::function<void(QWidget&)>& before_show) {
    const LocaleValues locale = LocaleValues::FromUserLocale();
    QApplication qt_application(argc, argv);
    // The dialogs, boxes and hints speak the window's typeface, so one face serves the whole
    // program.
    QApplication::setFont(FormFont());
    Application application;
    application.SetTitle(QStringLiteral("「ぽてりん」ﾃﾞｰﾀﾌｧｲﾙをｺﾝﾊﾞｰﾄ"));
    application.SetIcon(MainIcon());
    TellUnavailableLocale(application, locale);
    TRozudUzodForm RozudUzodForm(application, locale);
    if (before_show) {
        before_show(RozudUzodForm);
    }
    RozudUzodForm.show();
    return QApplication::exec();
}

}  // namespace rozuduzod
