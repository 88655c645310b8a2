// The country picker: fills the drop-down from the country set and shows the chosen
// country's flag and "name, CODE".
#pragma once

#include <vector>

#include "engine/engine.h"
#include "game/ads/country_set.h"

namespace game {

class Example : public engine::Component {
 public:
  engine::Object* Flag = nullptr;         // image: the selected country's flag
  engine::Object* CountryName = nullptr;  // label: " Japan, JP"
  engine::Object* CountryList = nullptr;  // the drop-down

  void OnCountriesListChange(int flagIndex);
  void awake() override;
  static void describe(engine::TypeBuilder<Example>& t);

 private:
  std::vector<Country> countries_;
};

}  // namespace game
