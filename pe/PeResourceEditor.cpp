/*
 * Keeps a parsed list of an image's resources beside the untouched original bytes. Set and Remove
 * change only that list; Write passes both to ReplaceResourceSection and alters neither, so it can
 * be called again after further edits.
 */
#include "pe/PeResourceEditor.h"

#include <algorithm>

#include "pe/PeErrors.h"
#include "pe/PeImage.h"
#include "pe/PeImageRewriter.h"

namespace sp::pe {

// image_ must stay declared before resources_: members are initialised in that order, and
// ReadPeResources needs the moved-in bytes.
PeResourceEditor::PeResourceEditor(std::vector<uint8_t> image)
    : image_(std::move(image)), resources_(ReadPeResources(image_)) {
    ParsePeHeaders(image_);  // an image without resources is still checked to be one
}

void PeResourceEditor::Set(const ResourceName& type, const ResourceName& name, std::vector<uint8_t> data,
                           LanguageChoice language) {
    auto matches = [&](const PeResource& r) { return r.type.Matches(type) && r.name.Matches(name); };
    auto first = std::find_if(resources_.begin(), resources_.end(), matches);
    if (first == resources_.end()) {
        // A new entry goes to the end of the list with language 0 and code page 0, whatever the
        // language argument says.
        resources_.push_back({type.Upper(), name.Upper(), 0, 0, std::move(data)});
        return;
    }
    // The first match keeps its place, stored spelling and code page. Entries in languages 1031
    // and 1033 end as one, in 1031 unless kNeutral was asked for.
    first->data = std::move(data);
    if (language == LanguageChoice::kNeutral) first->language = 0;
    resources_.erase(std::remove_if(std::next(first), resources_.end(), matches), resources_.end());
}

void PeResourceEditor::Set(const std::string& type, const std::string& name, std::vector<uint8_t> data,
                           LanguageChoice language) {
    Set(ResourceName::Parse(type), ResourceName::Parse(name), std::move(data), language);
}

bool PeResourceEditor::Remove(const ResourceName& type, const ResourceName& name) {
    auto matches = [&](const PeResource& r) { return r.type.Matches(type) && r.name.Matches(name); };
    auto end = std::remove_if(resources_.begin(), resources_.end(), matches);
    bool removed = end != resources_.end();
    resources_.erase(end, resources_.end());
    return removed;
}

std::vector<uint8_t> PeResourceEditor::Write() const { return ReplaceResourceSection(image_, resources_); }

}  // namespace sp::pe
