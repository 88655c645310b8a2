// Filling the country drop-down and showing the selected entry.
#include "game/ads/country_picker.h"

namespace game {

// Reads the country set when the component wakes and keeps it in countries_. The drop-down's
// entries are built from it in the same order, so one index serves both lists. Each selection
// change comes through the listener as such an index and updates the flag image and the label.
void Example::describe(engine::TypeBuilder<Example>& t) {
  t.field("Flag", &Example::Flag).field("CountryName", &Example::CountryName).field("CountryList", &Example::CountryList);
  t.op("OnCountriesListChange", &Example::OnCountriesListChange);
}

void Example::awake() {
  if (!CountryList || !CountryList->dropdown) {
    engine().log_error("Example: CountryList is not a drop-down");
    return;
  }
  auto& list = *CountryList->dropdown;
  list.options.clear();
  // The handler dies with this component, even if the drop-down outlives it.
  engine::Ref<Example> self(this);
  list.listeners.push_back([self](int index) {
    if (auto* me = self.get()) me->OnCountriesListChange(index);
  });

  std::string error;
  countries_ = load_country_set(engine().content_dir(), &error);
  if (!error.empty()) engine().log_error(error);
  std::vector<engine::DropdownOption> entries;
  entries.reserve(countries_.size());
  for (const auto& c : countries_) entries.push_back({c.name, c.flag});
  list.options.insert(list.options.end(), entries.begin(), entries.end());
  OnCountriesListChange(0);
}

void Example::OnCountriesListChange(int flagIndex) {
  // After a failed load countries_ is empty, so even the opening call with 0 stops here and the
  // scene's flag and label stay as they are.
  if (flagIndex < 0 || flagIndex >= static_cast<int>(countries_.size())) return;
  const Country& c = countries_[static_cast<size_t>(flagIndex)];
  if (Flag && Flag->image) Flag->image->picture = c.flag;
  if (CountryName && CountryName->label) CountryName->label->text = c.name + ", " + c.code;
}

ENGINE_COMPONENT(Example);

}  // namespace game
