#pragma once
// Copies a text widget's text and font size into a localization record and pastes them back.

#include <cstdint>
#include <string>

namespace LocalizationTool {

// A text widget's localized values, as the setter sees them.
struct TextState {
    std::string Text;
    int32_t FontSize = 0;
};

class TextSetter {
public:
    std::string mText;
    int32_t mFontSize = 0;

    void CopyValue(const TextState& text) {
        mText = text.Text;
        mFontSize = text.FontSize;
    }
    void PasteValue(TextState& text) const {
        text.Text = mText;
        text.FontSize = mFontSize;
    }
    // "size,text"; the text may itself hold commas.
    std::string GetValueString() const { return std::to_string(mFontSize) + "," + mText; }
};

}  // namespace LocalizationTool
