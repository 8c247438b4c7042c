// Writes the desktop files an installation ships: the shared-mime-info package of the document
// kinds, the program's desktop entry (the program found by name, so it opens a file chosen in a
// file manager wherever the prefix is), the icons of the program and of the kinds, as the
// program registers them for its user, and the program's icon as PNG pictures in the sizes of
// menus and panels.
// Usage: desktop_files <data folder (its icons/ and languages/)> <share folder>

#include "foundation/program/file_types.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>

#include <filesystem>
#include <iostream>

namespace {

// The SVG icon drawn at each size (Qt's SVG picture plug-in reads it).
bool WritePictures(const std::string& svg, const std::string& share) {
    for (int size : {16, 22, 24, 32, 48}) {
        QImageReader reader(QString::fromStdString(svg), "svg");
        reader.setScaledSize(QSize(size, size));
        const QImage image = reader.read();
        const QString folder =
            QString::fromStdString(share) + QString("/icons/hicolor/%1x%1/apps").arg(size);
        if (image.isNull() || !QDir().mkpath(folder) || !image.save(folder + "/ptl.png", "png")) {
            std::cerr << "desktop_files: cannot draw " << svg << " at " << size
                      << " pixels: " << reader.errorString().toStdString() << "\n";
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::cerr << "usage: desktop_files <data folder> <share folder>\n";
        return 2;
    }
    std::error_code error;
    std::filesystem::remove_all(argv[2], error);
    const std::string data = argv[1];
    InstallDesktopFileTypesFrom("ptl", data + "/icons", ReadDesktopTexts(data + "/languages"),
                                argv[2]);
    for (const char* written : {"/applications/ptl.desktop", "/mime/packages/ptl-marqwell.xml",
                                "/icons/hicolor/scalable/apps/ptl.svg"})
        if (!std::filesystem::is_regular_file(std::string(argv[2]) + written)) {
            std::cerr << "desktop_files: " << argv[2] << written << " was not written\n";
            return 1;
        }
    return WritePictures(data + "/icons/ptl.svg", argv[2]) ? 0 : 1;
}
