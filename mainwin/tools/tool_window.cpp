/*
 * Provides a tool window whose collapsible details area sits below whatever rows derived windows
 * insert, and which reports its closing through an optional callback.
 */
#include "mainwin/tools/tool_window.h"

#include <QCloseEvent>
#include <QVBoxLayout>

TDToolWindow::TDToolWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool), Main(new QVBoxLayout(this)), Details(new QWidget(this)),
      DetailsLayout(new QVBoxLayout(Details)) {
    DetailsLayout->setContentsMargins(0, 0, 0, 0);
    Main->addWidget(Details);
    Main->addStretch(1);
}

void TDToolWindow::SetExpanded(bool expanded) {
    expanded_ = expanded;
    Details->setVisible(expanded);
    // Refits the window to the rows now visible.
    adjustSize();
}

void TDToolWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // Runs only once the close is accepted; a refused close leaves the window open.
    if (event->isAccepted() && OnClose)
        OnClose();
}
