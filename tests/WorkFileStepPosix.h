// While it lives, the file layer in use is the POSIX one with this step at its moment, and the
// steps of the ScopedWorkFileSteps around it at theirs. POSIX only.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "logconv/files/FileSystem.h"
#include "logconv/files/posix/FileSystemPosixSeam.h"

namespace testing_support {

class ScopedWorkFileStep {
 public:
  ScopedWorkFileStep(logconv::WorkFileMoment moment, std::function<void(const logconv::Text&)> step)
      : outer_(Innermost()),
        steps_(outer_ ? outer_->steps_ : logconv::WorkFileSteps{}),
        system_((steps_[moment] = std::move(step), logconv::PosixFileSystemWithSteps(steps_))),
        scoped_(*system_) {
    Innermost() = this;
  }
  ~ScopedWorkFileStep() { Innermost() = outer_; }
  ScopedWorkFileStep(const ScopedWorkFileStep&) = delete;
  ScopedWorkFileStep& operator=(const ScopedWorkFileStep&) = delete;

 private:
  static ScopedWorkFileStep*& Innermost() {
    static ScopedWorkFileStep* innermost = nullptr;
    return innermost;
  }

  ScopedWorkFileStep* outer_;
  logconv::WorkFileSteps steps_;
  std::unique_ptr<logconv::FileSystem> system_;
  logconv::ScopedFileSystem scoped_;
};

}  // namespace testing_support
