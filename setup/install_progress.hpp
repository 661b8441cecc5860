#pragma once
// What the installation shows while it runs: the progress window's caption, status text
// and two bars (0 to 100), and the final question. The window only displays it.
#include <string_view>

namespace karvelo::setup {

class InstallProgress {
  public:
    virtual ~InstallProgress() = default;
    // Opens the window; false when it cannot be opened.
    virtual bool open() = 0;
    virtual void setCaption(std::string_view caption) = 0;
    virtual void setStatus(std::string_view status) = 0;
    virtual void setOverall(int percent) = 0;
    virtual void setDetail(int percent) = 0;
    // Asks the final question (beside the progress window, with the small picture when
    // it could be prepared); returns 6 for "Ja", 7 for "Nein", 0 when it cannot be asked.
    virtual int askToStart(std::string_view text) = 0;
};

}  // namespace karvelo::setup
