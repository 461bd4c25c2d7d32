// The form and standard controls the main window is built of, as the window sees them. Each
// backend implements them on its system's own controls; no toolkit type appears here. Text is
// 8-bit, in the form paths have inside the program (logconv/HostText.h): UTF-8 on Windows,
// the locale's encoding elsewhere.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "logconv/base/Text.h"
#include "logconv/files/FileSystem.h"
#include "ui/toolkit/Application.h"
#include "ui/toolkit/Graphics.h"

namespace ui {

// What a backend keeps of one control; each backend defines it for itself.
struct NativeControl;

// A control owns its native control: when the control goes, so does the native one with
// everything that watches it, so no event can reach a control that is gone.
class TControl {
 public:
  virtual ~TControl();
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  // The component's name, as the window names it; tests find controls by it.
  const logconv::Text& Name() const { return name_; }
  void SetName(const logconv::Text& name);
  // Position and size in pixels at 96 pixels per inch, relative to the parent's client area.
  void SetBounds(int left, int top, int width, int height);
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  bool Enabled() const;
  void SetEnabled(bool enabled);
  void SetFont(const TFont& font);
  const logconv::Text& Hint() const { return hint_; }
  // The hint is also what assistive technology gives as the control's description, so a
  // screen-reader user can hear the whole of what the pointer would show.
  void SetHint(const logconv::Text& hint);
  // What assistive technology calls the control. A control with a caption is called by its
  // caption unless given a name; a box has only what it is given, or what a label gives it.
  const logconv::Text& AccessibleName() const { return accessibleName_; }
  void SetAccessibleName(const logconv::Text& name);
  bool ShowHint() const { return showHint_; }
  // While on, resting the pointer on the control shows its hint for HintDisplayTime; an
  // empty hint shows nothing.
  void SetShowHint(bool show) { showHint_ = show; }
  NativeControl& Native() const { return *native_; }

 protected:
  explicit TControl(std::unique_ptr<NativeControl> native);
  // After a new font: a control that sizes itself to its text does so again.
  virtual void FontChanged() {}

 private:
  std::unique_ptr<NativeControl> native_;
  logconv::Text name_;
  logconv::Text hint_;
  logconv::Text accessibleName_;
  bool showHint_ = false;
};

enum class TEditCharCase { ecNormal, ecUpperCase };

class TEdit : public TControl {
 public:
  explicit TEdit(TControl& parent);
  logconv::Text Text() const;
  void SetText(const logconv::Text& text);
  bool ReadOnly() const;
  void SetReadOnly(bool readOnly);
  TEditCharCase CharCase() const { return charCase_; }
  // Upper case holds every letter the user enters in upper case.
  void SetCharCase(TEditCharCase charCase);
  // Runs on every change of the text by the user: typing, deleting, pasting.
  TNotifyEvent OnChange;

 private:
  TEditCharCase charCase_ = TEditCharCase::ecNormal;
};

class TButton : public TControl {
 public:
  TButton(TControl& parent, const logconv::Text& caption);
  logconv::Text Caption() const;
  TNotifyEvent OnClick;
};

class TLabel : public TControl {
 public:
  TLabel(TControl& parent, const logconv::Text& caption);
  logconv::Text Caption() const;
  // While on, the label takes the size of its caption in its font.
  void SetAutoSize(bool autoSize);
  // The control this label names: assistive technology calls it by the label's caption and,
  // where the system has such a relation, tells that the label labels it.
  void SetFocusControl(TControl& control);
  TNotifyEvent OnClick;

 protected:
  void FontChanged() override;

 private:
  bool autoSize_ = false;
};

class TGroupBox : public TControl {
 public:
  TGroupBox(TControl& parent, const logconv::Text& caption);
  logconv::Text Caption() const;
};

class TRadioButton : public TControl {
 public:
  TRadioButton(TControl& parent, const logconv::Text& caption);
  logconv::Text Caption() const;
  bool Checked() const;
  // Checking unchecks the other radio buttons of the same parent, then runs OnClick; checking
  // one that is already checked, or unchecking, runs nothing. A click or key of the user that
  // checks it takes the same path.
  void SetChecked(bool checked);
  TNotifyEvent OnClick;
};

// A file dropped on a window: its full path.
using TDropFileEvent = std::function<void(const logconv::Text& path)>;

// What a drop of these paths chooses, the same on every backend: the one file, when there is
// exactly one and files finds no folder by its name; otherwise nothing, and the drop is refused.
std::optional<logconv::Text> DroppedFile(logconv::FileSystem& files,
                                         const std::vector<logconv::Text>& paths);

// The window itself, and the file system the files dropped on it are looked up in. Closing it
// in any way asks the application to end.
class TForm : public TControl {
 public:
  explicit TForm(logconv::FileSystem& files);
  logconv::FileSystem& Files() const { return *files_; }
  // Runs, under the failure guard, when one file (not a folder) is dropped on the window;
  // several files or a folder are refused. No drop is taken while it is empty.
  TDropFileEvent OnDropFile;
  logconv::Text Caption() const;
  void SetCaption(const logconv::Text& caption);
  void SetColor(TColor color);
  // The place of the outer frame on the screen and the size of the client area, in pixels at
  // 96 pixels per inch.
  void SetPlacement(int left, int top, int clientWidth, int clientHeight);
  int ClientWidth() const;
  int ClientHeight() const;
  void Show();
  bool Visible() const;

 private:
  logconv::FileSystem* files_;
};

// The file-open dialog's settings and its last accepted name.
class TOpenDialog {
 public:
  // Entries of the "Label|pattern|Label|pattern" form.
  logconv::Text Filter;
  // The entry the dialog opens on, from 1.
  int FilterIndex = 1;
  // The proposed name before, and the full path of the accepted file after, a run.
  logconv::Text FileName;
  // Runs the dialog modally (through Dialogs()). After OK FileName is the accepted path; after
  // Cancel nothing changes. Answers whether a file was accepted.
  bool Execute();
};

}  // namespace ui
