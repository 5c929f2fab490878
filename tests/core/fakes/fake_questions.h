#pragma once
// Yes/No questions answered from a script, each one recorded with its default button.
#include <functional>
#include <string>
#include <vector>

#include "platform/questions.h"

namespace lumvex::test {

struct FakeQuestions : Questions {
    struct Asked {
        std::string text;
        MessageIcon icon;
        Answer defaultAnswer;
    };
    Answer ask(const std::string& text, MessageIcon icon, Answer defaultAnswer) override {
        asked.push_back({text, icon, defaultAnswer});
        if (onAsk) onAsk();
        return answer;
    }
    Answer answer = Answer::No;
    std::vector<Asked> asked;
    std::function<void()> onAsk;
};

}  // namespace lumvex::test
