#pragma once
// Setters that copy one vector of a node's rectangle layout into a localization record and paste
// it back. Each writes itself as "name,x,y".

#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "game/localization/SetterHead.h"

namespace LocalizationTool {

// The rectangle layout of a UI node, as the setters see it.
struct RectState {
    glm::vec2 AnchoredPosition{0.0f};
    glm::vec2 SizeDelta{0.0f};
    glm::vec2 Pivot{0.5f};
    glm::vec2 AnchorMin{0.5f};
    glm::vec2 AnchorMax{0.5f};
};

class IRectSetter {
public:
    virtual ~IRectSetter() = default;
    IRectSetter(const IRectSetter&) = delete;
    IRectSetter& operator=(const IRectSetter&) = delete;

    std::string_view Name;  // one of the SetterHead tokens

    virtual void CopyValue(const RectState& rect) = 0;
    virtual void PasteValue(RectState& rect) const = 0;
    virtual std::string GetValueString() const = 0;

protected:
    explicit IRectSetter(std::string_view name) : Name(name) {}
};

class RectV2Setter : public IRectSetter {
public:
    glm::vec2 mValue{0.0f};

    // "name,x,y" with x and y in plain decimal.
    std::string GetValueString() const override;

protected:
    using IRectSetter::IRectSetter;
};

class RectSetter_AnchorPos final : public RectV2Setter {
public:
    RectSetter_AnchorPos() : RectV2Setter(SetterHead::Position) {}
    void CopyValue(const RectState& rect) override { mValue = rect.AnchoredPosition; }
    void PasteValue(RectState& rect) const override { rect.AnchoredPosition = mValue; }
};

class RectSetter_Size final : public RectV2Setter {
public:
    RectSetter_Size() : RectV2Setter(SetterHead::SizeDelta) {}
    void CopyValue(const RectState& rect) override { mValue = rect.SizeDelta; }
    void PasteValue(RectState& rect) const override { rect.SizeDelta = mValue; }
};

class RectSetter_Pivot final : public RectV2Setter {
public:
    RectSetter_Pivot() : RectV2Setter(SetterHead::Pivot) {}
    void CopyValue(const RectState& rect) override { mValue = rect.Pivot; }
    void PasteValue(RectState& rect) const override { rect.Pivot = mValue; }
};

class RectSetter_AnchorMin final : public RectV2Setter {
public:
    RectSetter_AnchorMin() : RectV2Setter(SetterHead::AnchorMin) {}
    void CopyValue(const RectState& rect) override { mValue = rect.AnchorMin; }
    void PasteValue(RectState& rect) const override { rect.AnchorMin = mValue; }
};

class RectSetter_AnchorMax final : public RectV2Setter {
public:
    RectSetter_AnchorMax() : RectV2Setter(SetterHead::AnchorMax) {}
    void CopyValue(const RectState& rect) override { mValue = rect.AnchorMax; }
    void PasteValue(RectState& rect) const override { rect.AnchorMax = mValue; }
};

}  // namespace LocalizationTool
