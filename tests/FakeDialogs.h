// A dialog provider for window tests: records every request and answers at once.
#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "ui/Dialogs.h"

namespace testing_support {

class FakeDialogs final : public ui::DialogProvider {
 public:
  struct Message {
    ui::MessageKind kind;
    QString caption;
    QString text;
  };
  struct FileRequest {
    QString filter;
    int filterIndex;
    QString proposed;
  };

  // Answers for the coming file dialogs, in order; nullopt is Cancel.
  std::deque<std::optional<QString>> fileAnswers;
  std::vector<FileRequest> fileRequests;
  std::vector<Message> messages;
  // Runs while a message is "open", as the user could act only after closing it.
  std::function<void()> duringMessage;

  std::optional<QString> ChooseFile(const QString& filter, int filterIndex,
                                    const QString& proposed) override {
    fileRequests.push_back({filter, filterIndex, proposed});
    if (fileAnswers.empty()) return std::nullopt;
    const bool accepted = fileAnswers.front().has_value();
    const QString name = fileAnswers.front().value_or(QString());
    fileAnswers.pop_front();
    if (!accepted) return std::nullopt;
    return name;
  }

  void ShowMessage(ui::MessageKind kind, const QString& caption, const QString& text) override {
    messages.push_back({kind, caption, text});
    if (duringMessage) duringMessage();
  }
};

}  // namespace testing_support
