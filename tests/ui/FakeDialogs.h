// A dialog provider for window tests: records every request and answers at once, as a user
// who had decided beforehand would.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/toolkit/Dialogs.h"

namespace testing_support {

class FakeDialogs final : public ui::DialogProvider {
 public:
  struct Message {
    ui::MessageKind kind;
    std::string caption;
    std::string text;
  };
  struct FileRequest {
    std::string filter;
    int filterIndex;
    std::string proposed;
  };

  // Answers for the coming file dialogs, in order; nullopt is Cancel.
  std::deque<std::optional<std::string>> fileAnswers;
  std::vector<FileRequest> fileRequests;
  std::vector<Message> messages;

  std::optional<std::string> ChooseFile(const std::string& filter, int filterIndex,
                                        const std::string& proposed) override {
    fileRequests.push_back({filter, filterIndex, proposed});
    if (fileAnswers.empty()) return std::nullopt;
    const std::optional<std::string> answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
  }

  void ShowMessage(ui::MessageKind kind, const std::string& caption,
                   const std::string& text) override {
    messages.push_back({kind, caption, text});
  }
};

}  // namespace testing_support
