/*
 * Helpers shared by the window tests: a scoped working directory that swaps the process's current
 * directory for a fresh temporary one, byte-level file reads and writes, and a window built as the
 * program starts it. Failed writes abort the run, while a failed read returns an empty array.
 */
#include "tests/app/app_test_support.hpp"

#include <QDir>
#include <QFile>

#include "app/main_icon.hpp"
#include "core/text/shift_jis.hpp"

namespace rozuduzod::testing {

WorkingDirectory::WorkingDirectory() : previous_(QDir::currentPath()) {
    if (!directory_.isValid() || !QDir::setCurrent(directory_.path())) {
        qFatal("cannot make a working directory");
    }
}

// The destructor body runs before directory_ is destroyed, so the temporary directory stops being
// current before it is removed.
WorkingDirectory::~WorkingDirectory() { QDir::setCurrent(previous_); }

QString ExampleFile(const QString& name) {
    return QDir(QStringLiteral(ROZUDUZOD_EXAMPLES_DIR)).filePath(name);
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
}

QByteArray SjisBytes(const char* utf8) { return QByteArray::fromStdString(Sjis(utf8)); }

std::unique_ptr<TRozudUzodForm> CreateWindow(Application& application) {
    application.SetTitle(kStartTitle);
    application.SetIcon(MainIcon());
    return std::make_unique<TRozudUzodForm>(application, LocaleValues{});
}

}  // namespace rozuduzod::testing
