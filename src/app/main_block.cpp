#include "app/main_block.hpp"

#include <QApplication>

#include "app/application.hpp"
#include "app/error_display.hpp"
#include "app/form_font.hpp"
#include "app/main_icon.hpp"
#include "app/rozuduzod_form.hpp"
#include "core/locale_values.hpp"

namespace rozuduzod {

int RunMainBlock(int& argc, char** argv, const std::function<void(QWidget&)>& before_show) {
    const LocaleValues locale = LocaleValues::FromUserLocale();
    QApplication qt_application(argc, argv);
    // The dialogs, boxes and hints speak the window's typeface, so one face serves the whole
    // program.
    QApplication::setFont(FormFont());
    Application application;
    application.SetTitle(QStringLiteral("「ぽてりん」ﾃﾞｰﾀﾌｧｲﾙをｺﾝﾊﾞｰﾄ"));
    application.SetIcon(MainIcon());
    TellUnavailableLocale(application.Title(), locale);
    TRozudUzodForm RozudUzodForm(application, locale);
    if (before_show) {
        before_show(RozudUzodForm);
    }
    RozudUzodForm.show();
    return QApplication::exec();
}

}  // namespace rozuduzod
