#pragma once
// Records an image's path for a language. Pasting changes nothing: the image stays as it is.

#include <string>

namespace LocalizationTool {

class ImageSetter {
public:
    std::string mImagePath;

    void CopyValue(const std::string& imagePath) { mImagePath = imagePath; }
    void PasteValue(std::string& /*imagePath*/) const {}
};

}  // namespace LocalizationTool
