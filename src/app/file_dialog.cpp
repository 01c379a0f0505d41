#include "app/file_dialog.hpp"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QSplitter>
#include <QTreeView>
#include <algorithm>
#include <utility>

#include "app/activation_return.hpp"

namespace rozuduzod {
namespace {

// The side bar's room besides its entries' own: its frame and a little air.
constexpr int kSideBarSpare = 8;

// Widens the dialog, as far as the screen allows, until the file list shows all its columns.
void WidenToShowColumns(QFileDialog& dialog, const QTreeView& files) {
    const int hidden = files.header()->length() - files.viewport()->width();
    if (hidden > 0 && files.isVisible()) {
        const int screen_width = dialog.screen()->availableGeometry().width();
        dialog.resize(std::min(dialog.width() + hidden, screen_width), dialog.height());
    }
}

// Qt's own dialog lays itself out for short English texts and cuts longer ones, such as the
// Japanese names of places in its side bar and of file types in its file list: the side bar
// gets the width of its entries, and the file list's columns that of their texts once a folder
// is read, the dialog growing to show them. The desktop's own dialog has none of these parts
// and is left as it is.
void FitToItsTexts(QFileDialog& dialog) {
    auto* const splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
    auto* const side_bar = dialog.findChild<QAbstractItemView*>(QStringLiteral("sidebar"));
    auto* const files = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* const folder = dialog.findChild<QFileSystemModel*>(QStringLiteral("qt_filesystem_model"));
    if (splitter == nullptr || side_bar == nullptr || files == nullptr || folder == nullptr) {
        return;
    }
    const int side_bar_width =
        side_bar->sizeHintForColumn(0) + 2 * side_bar->frameWidth() + kSideBarSpare;
    splitter->setSizes({side_bar_width, dialog.width() - side_bar_width});
    QObject::connect(folder, &QFileSystemModel::directoryLoaded, &dialog, [&dialog, files] {
        // The name column is wide already; size, type and date follow their texts.
        for (int column = 1; column < files->header()->count(); ++column) {
            files->resizeColumnToContents(column);
        }
        WidenToShowColumns(dialog, *files);
    });
}

}  // namespace

FileDialog::FileDialog(QWidget* owner, Kind kind, QStringList filters)
    : owner_(owner), kind_(kind), filters_(std::move(filters)) {}

bool FileDialog::Execute() {
    // Made first, so that it acts once the dialog is gone.
    const ActivationReturn activation_return;
    // The desktop's own dialog where it offers one (through its platform theme or portal), else
    // Qt's.
    QFileDialog dialog(owner_);
    FitToItsTexts(dialog);
    dialog.setAcceptMode(kind_ == Kind::kOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters_);
    dialog.selectNameFilter(filters_.value(filter_index_ - 1));
    // A name without a directory is offered in the current directory.
    if (file_name_.isEmpty()) {
        dialog.setDirectory(QDir::currentPath());
    } else {
        const QFileInfo offered(file_name_);
        dialog.setDirectory(offered.absolutePath());
        dialog.selectFile(offered.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return false;
    }
    file_name_ = dialog.selectedFiles().constFirst();
    if (const auto chosen = filters_.indexOf(dialog.selectedNameFilter()); chosen >= 0) {
        filter_index_ = static_cast<int>(chosen) + 1;
    }
    return true;
}

std::string LocalPath(const QString& file_name) {
    return QFile::encodeName(file_name).toStdString();
}

}  // namespace rozuduzod
