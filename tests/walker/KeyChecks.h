#pragma once
// Keys are commands too. In a window the walk opens (each kind once per
// process) the keys are tried as a user tries them:
// - the caret starts in the first field, where the window has one, or in
//   the control it declares; on a button, in a window with a field or
//   none, only where the window's own design opens there (listed with its
//   caption and why in KeyChecks.cpp);
// - Tab, from the first field, goes through every field in reading order
//   before it reaches any button, and stops at no box that takes no typing
//   (a date box may take a few Tabs, one for each part of the date);
// - Tab, key by key from where the caret opens, reaches the window's 取消
//   (or, without one, its close button: 关闭, 关闭返回, 退出, 返回), unless
//   the window is listed with why in KeyChecks.cpp; a window without any
//   of them is left by Esc alone, so Esc, the last step of its visit (never
//   before its commands ran), that leaves it open names it;
// - Space on the first row of each list with ticks does what a click on
//   the tick does (the window compared after each);
// - Enter in each search box, after the beginning of a value the window
//   lists, leaves the window open and presses no button but a search one;
//   a listed value with Latin letters, typed in the other case, is found.
//
// A field is a box that takes typing: an editable line edit, text box,
// spin box or editable combo box. Reading order: rows top to bottom, then
// left to right; two controls whose tops differ by less than half the lower
// one's height (at least 8 pixels) stand on one row; two panels of fields
// side by side (a sender's beside a receiver's) are read whole, the left
// one first. A search box is a field whose label on its left or whose hint
// reads 查找, 搜索, 关键词 and the like, or with a 查找 button on its right.

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

class QWidget;

namespace keychecks {

// What is wrong with the window's keys, one line each; empty for a window
// of a kind checked before. The window may be closed afterwards (an Enter
// that closed it is one of the faults).
QStringList Check(QWidget* AWindow);

// Asked when Esc, the last step of a window's visit, left it open and it
// asked nothing: a window without 取消 or a close button then has no way
// out by keys. The fault, or "" (a window with such a button, or Qt's).
QString NoWayOutByKeys(QWidget* AWindow);

// Types AKeys and Enter where the caret is once the window is in front, as
// a user who starts typing (a count, a scan); the window still open, presses
// the button that takes what it shows (its default button, 确定, 保存, 打印).
// Gives that button's label ("" none pressed).
QString TypeAtOpening(QWidget* AWindow, const QString& AKeys);

// Types AKeys where the caret is once the window is in front, and nothing
// more (the user then cancels).
void TypeOnly(QWidget* AWindow, const QString& AKeys);

// Enter where the caret is once the window is in front, as a user who takes
// what the window proposes.
void EnterAtOnce(QWidget* AWindow);

// What the window proposes now, field by field (its label and name: the
// text each box shows, search boxes aside): what a user's Enter takes.
QList<std::pair<QString, QString>> Proposal(QWidget* AWindow);

// The rows of the windows meant to open on a button that do not name
// their window or give why in more than eight characters.
QStringList OpeningsOnButtonsUnexplained();

// The rows of the windows whose 取消 (or close button) Tab is let not
// reach that do not name their window or give why in more than eight
// characters.
QStringList WaysOutTabMissesUnexplained();

// The field the window declared as its opening one when it is not shown
// (on a page not in front, hidden): its name; "" when none was declared or
// it is shown. Asked once the window is in front.
QString HiddenOpeningField(QWidget* AWindow);

} // namespace keychecks
