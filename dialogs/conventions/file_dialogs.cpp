/*
 * Converts the program's filter texts into Qt name filters and runs file and folder dialogs from a
 * request. RunFileDialog fills in a missing start folder, then lets an installed hook answer;
 * without one it sets up Qt's own dialog, runs it and returns the first selected path. The
 * dialog's size passes between runs through the stored preferences, and the hook is shared by all
 * callers.
 */
#include "dialogs/conventions/file_dialogs.h"

#include "foundation/program/language_table.h"
#include "foundation/program/preferences.h"
#include "foundation/program/program_folders.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTimer>
#include <QTreeView>

#include <utility>

namespace {

FileDialogHook& Hook() {
    static FileDialogHook hook;
    return hook;
}

// The size the user last gave the dialog, within the screen; the first time kFileDialogSize.
QSize RememberedSize() {
    // Stored sizes with a zero or negative side are ignored. The screen limits each side
    // separately: 900 x 520 on an available area of 800 x 600 gives 800 x 520.
    TDPrefFileDialog stored{};
    QSize size = kFileDialogSize;
    if (ReadPrefFileDialog(stored) && stored.Width > 0 && stored.Height > 0)
        size = QSize(stored.Width, stored.Height);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize());
    return size;
}

// The detail view's columns take the width of their texts whenever the folder's entries come
// in (the file system model reads them in the background): the widths Qt keeps from an earlier
// dialog would cut them.
void FitColumnsToTheirTexts(QFileDialog& dialog) {
    // Both children are looked up inside Qt's widget dialog; if either is not found, the columns
    // keep their widths.
    auto* view = dialog.findChild<QTreeView*>("treeView");
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (!view || !model)
        return;
    // Restarting a zero-interval single-shot timer merges a burst of model signals into one
    // resize, run once control is back in the event loop. The dialog owns the timer, so the
    // pending resize ends with it.
    auto* fit = new QTimer(&dialog);
    fit->setSingleShot(true);
    fit->setInterval(0);
    QObject::connect(fit, &QTimer::timeout, view, [view] {
        for (int column = 0; column < view->header()->count(); ++column)
            view->resizeColumnToContents(column);
    });
    const auto refit = [fit] { fit->start(); };
    QObject::connect(model, &QFileSystemModel::directoryLoaded, fit, refit);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, fit, refit);
    QObject::connect(model, &QAbstractItemModel::dataChanged, fit, refit);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, fit, refit);
    fit->start();
}

bool IsAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

QString CaseBlindMask(QStringView mask) {
    const QString trimmed = mask.trimmed().toString();
    if (trimmed == QLatin1String("*.*"))
        return QStringLiteral("*");
    QString result;
    // Letters inside an existing class are copied unchanged, since brackets do not nest: "[ab]c"
    // gives "[ab][cC]".
    bool inClass = false;
    for (QChar c : trimmed) {
        if (c == u'[')
            inClass = true;
        else if (c == u']')
            inClass = false;
        if (!inClass && IsAsciiLetter(c)) {
            result += u'[';
            result += c.toLower();
            result += c.toUpper();
            result += u']';
        } else {
            result += c;
        }
    }
    return result;
}

QStringList ConvertFileFilter(std::u16string_view filter) {
    const QStringList parts = ToQString(filter).split(u'|');
    QStringList filters;
    // Steps over name and masks pairs; the bound i + 1 is what drops a trailing name.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList masks;
        for (const QString& mask : parts[i + 1].split(u';', Qt::SkipEmptyParts))
            if (!mask.trimmed().isEmpty())
                masks << CaseBlindMask(mask);
        // A name whose masks are empty or blank matches every file: "All|" gives "All (*)".
        if (masks.isEmpty())
            masks << QStringLiteral("*");
        filters << parts[i].trimmed() + QStringLiteral(" (") + masks.join(u' ') + u')';
    }
    return filters;
}

// The previous hook is returned so that the caller can put it back afterwards.
FileDialogHook SetFileDialogHook(FileDialogHook hook) {
    return std::exchange(Hook(), std::move(hook));
}

std::optional<QString> RunFileDialog(const FileDialogRequest& asked) {
    // A dialog that names no folder opens in the work folder, never in the process's own.
    FileDialogRequest request = asked;
    if (request.folder.isEmpty())
        request.folder = QString::fromStdString(CurrentWorkFolder());
    // The hook receives the request with its folder already filled in, and no dialog or stored
    // size is touched.
    if (Hook())
        return Hook()(request);
    QFileDialog dialog(request.owner, request.caption, request.folder);
    // Qt's own dialog applies the case-blind masks as written; the names keep the program's
    // texts, so the masks Qt would repeat after them are hidden.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The options are set ahead of the other properties, as Qt asks, and FitColumnsToTheirTexts
    // below relies on the widgets of the non-native dialog.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    switch (request.kind) {
    case FileDialogKind::Open:
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        break;
    case FileDialogKind::Save:
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        break;
    case FileDialogKind::Folder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    if (request.kind != FileDialogKind::Folder && !request.filters.isEmpty()) {
        dialog.setNameFilters(request.filters);
        // An index outside the list is ignored and leaves the dialog's own initial choice.
        if (request.filterIndex >= 0 && request.filterIndex < request.filters.size())
            dialog.selectNameFilter(request.filters[request.filterIndex]);
    }
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    FitColumnsToTheirTexts(dialog);
    const QSize opened = RememberedSize();
    dialog.resize(opened);
    const int result = dialog.exec();
    // Compared with the opening size, not the stored one: a large stored size that was cut to a
    // small screen survives unless the dialog's size changes. This runs before the result is
    // tested, so a cancelled dialog keeps its new size too.
    if (dialog.size() != opened)
        WritePrefFileDialog({dialog.width(), dialog.height()});
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}
