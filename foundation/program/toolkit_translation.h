#pragma once

// The texts Qt draws itself (the file dialog with its questions and buttons, the text fields'
// context menus, key names) in the interface's language: Qt's own translation of that language,
// from the system's Qt translations folder, put in place of the one before at every change of
// language. A language Qt has no translation for shows Qt's English texts.

// Needs the application object; every widget is told of the change (QEvent::LanguageChange).
// Answers false when no translation of the language was found.
bool UseToolkitTranslation(int languageId);
