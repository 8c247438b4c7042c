// The bare Qt program the main-window start is measured against, in a process of its own and
// linked with Qt Widgets alone, as a program written straight on Qt would be: a QMainWindow named
// "frmMain" shown, until it is ended (the benchmark watches its frames from outside). Empty by
// default; PTL_BENCH_WINDOW_CONTENT = 1 to 4 furnishes it step by step with what every application
// window has, each step adding to the one before: 1 a status bar with a text, 2 a menu bar of two
// menus, 3 a docked tree with one item and the style's folder icon, 4 a tool bar of 20 text buttons
// (the window then has the program's size). It shows what the first text, menu, icon and tool bar
// cost a Qt program.

#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>

#include <cstdlib>

namespace {

void Furnish(QMainWindow& window, int content) {
    if (content >= 1)
        window.statusBar()->showMessage(QStringLiteral("Ready"));
    if (content >= 2) {
        QMenu* file = window.menuBar()->addMenu(QStringLiteral("File"));
        file->addAction(QStringLiteral("Open"));
        window.menuBar()->addMenu(QStringLiteral("Edit"));
    }
    if (content >= 3) {
        auto* tree = new QTreeWidget;
        auto* item = new QTreeWidgetItem(tree, {QStringLiteral("Work")});
        item->setIcon(0, window.style()->standardIcon(QStyle::SP_DirClosedIcon));
        auto* dock = new QDockWidget(QStringLiteral("Explorer"));
        dock->setObjectName(QStringLiteral("explorer"));
        dock->setWidget(tree);
        window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    }
    if (content >= 4) {
        QToolBar* bar = window.addToolBar(QStringLiteral("Main"));
        for (int i = 0; i < 20; ++i)
            bar->addAction(QStringLiteral("Command %1").arg(i));
        window.resize(1180, 924);
    }
}

} // namespace

int main(int argc, char** argv) {
    const char* content = std::getenv("PTL_BENCH_WINDOW_CONTENT");
    QApplication application(argc, argv);
    QMainWindow window;
    window.setObjectName("frmMain");
    Furnish(window, content ? std::atoi(content) : 0);
    window.show();
    return QApplication::exec();
}
