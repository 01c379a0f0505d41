#include "error_display.hpp"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "errors.hpp"
#include "shift_jis.hpp"

namespace rozuduzod {

QString ErrorText(const std::exception_ptr& error) {
    return QString::fromStdString(ShiftJisToUtf8(UserMessage(error)));
}

void ShowErrorBox(const QString& caption, const QString& text) {
    const QPointer<QWidget> active_before = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    if (active_before) {
        active_before->activateWindow();
    }
}

}  // namespace rozuduzod
