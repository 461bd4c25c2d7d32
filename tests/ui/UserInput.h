// What a user does to the window, and what the user sees, through each backend's own input
// events and controls. The window tests are written on this and on the toolkit interface, so
// they run unchanged on every backend; each backend's test folder implements it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/toolkit/Controls.h"

namespace testing_support {

// Handles the toolkit's pending events, posted requests and timers included.
void ProcessEvents();
// Handles events until condition holds or milliseconds have passed; answers the condition.
bool WaitUntil(const std::function<bool()>& condition, int milliseconds);
// Handles events until the window is on the screen, ready for input; false if it never is.
bool WaitUntilShown(ui::TForm& form);
// Runs step from the event loop as soon as it is running.
void RunSoon(std::function<void()> step);

// A click of the left mouse button in the middle of the control.
void ClickWithMouse(ui::TControl& control);
// Types the keys of text (in the window's own 8-bit form) into the control given the focus.
void TypeKeys(ui::TControl& control, const std::string& text);
// Selects the whole text of the edit box and deletes it with Backspace.
void DeleteWholeText(ui::TEdit& edit);
// Drags the files from a file manager onto the window and lets go. Answers whether the window
// took them while they were dragged (the cursor says so) where the system asks it then.
bool DropOnto(ui::TForm& form, const std::vector<std::string>& paths);
// The close box of the window's frame.
void CloseWithTheCloseBox(ui::TForm& form);

// Rests the pointer on the control until the system would show its tooltip.
void RestThePointerOn(ui::TControl& control);
bool TooltipVisible();
std::string TooltipText();
// How long the toolkit keeps the tooltip that is up on the screen, in milliseconds, as its own
// timer is set; 0 when none is up or it stays for good.
int TooltipDisplayMilliseconds();
void HideTooltip();

// The width the control needs to show its caption whole in its font, as the backend's system
// draws it: the text and, for a button or a radio button, its margins and its mark.
int WidthNeededForCaption(const ui::TControl& control);
// The control's place in the client area of the window, whatever its parent.
int LeftInWindow(const ui::TControl& control);
int TopInWindow(const ui::TControl& control);

}  // namespace testing_support
