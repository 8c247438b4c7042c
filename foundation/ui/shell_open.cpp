#include "foundation/ui/shell_open.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QString>

namespace {

// A scheme is a letter, then letters, digits, "+", "-" or "."; one of at least two characters
// before the colon, so that a name like "C:file" stays a file name.
bool HasScheme(const QString& target) {
    const qsizetype colon = target.indexOf(':');
    if (colon < 2)
        return false;
    for (qsizetype i = 0; i < colon; ++i) {
        const QChar c = target.at(i);
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!letter && (i == 0 || !other))
            return false;
    }
    return true;
}

} // namespace

QUrl ShellTargetUrl(const std::string& target) {
    if (target.empty())
        return QUrl();
    const QString text = QString::fromStdString(target);
    return HasScheme(text) ? QUrl(text) : QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath());
}

bool ShellOpen(const std::string& target) {
    const QUrl url = ShellTargetUrl(target);
    return url.isValid() && QDesktopServices::openUrl(url);
}
