#pragma once

// The base of the main window's floating tool windows of the drawing tools: a tool window of the
// main window whose closing is reported, and whose details part is shown only in its expanded
// form.

#include <QWidget>

#include <functional>

class QVBoxLayout;

class TDToolWindow : public QWidget {
public:
    explicit TDToolWindow(QWidget* parent);

    // Raised when the user closes the window.
    std::function<void()> OnClose;

    // Shows or hides the details part.
    void SetExpanded(bool expanded);
    bool IsExpanded() const { return expanded_; }

protected:
    void closeEvent(QCloseEvent* event) override;

    // The main part, always shown, and the details part of the expanded form.
    QVBoxLayout* Main;
    QWidget* Details;
    QVBoxLayout* DetailsLayout;

private:
    bool expanded_ = true;
};
