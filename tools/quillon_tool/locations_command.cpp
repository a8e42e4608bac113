// locations: the player's table of error locations, for authors, scripts and
// the pages that show it.
#include "quillon_tool/commands.h"
#include "story_analysis/location_listing.h"

namespace quillon::tool {

int runLocations(LocationsFormat format, std::ostream& out) {
  switch (format) {
    case LocationsFormat::Text:
      out << locationsText();
      break;
    case LocationsFormat::Json:
      out << locationsJson().dump(2) << "\n";
      break;
    case LocationsFormat::Manual:
      out << locationsManual();
      break;
    case LocationsFormat::Markdown:
      out << locationsMarkdown();
      break;
  }
  return kExitOk;
}

}  // namespace quillon::tool
