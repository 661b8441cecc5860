#pragma once
// The to-do window's questions and messages through the viewer's message operations, each
// shown on top.
#include "viewer/app/messages.hpp"
#include "viewer/todo/todo_window.hpp"

namespace karvelo {

class ViewerToDoPrompts final : public ToDoPrompts {
  public:
    explicit ViewerToDoPrompts(ViewerMessages& messages) : messages_(messages) {}
    void warning(std::string_view text) override { messages_.warning(text); }
    void abort(std::string_view text) override { messages_.abort(text); }
    // The second button (No) is the default.
    bool confirm(std::string_view text) override {
        return messages_.question(text, 1) == mb::kIdYes;
    }

  private:
    ViewerMessages& messages_;
};

}  // namespace karvelo
