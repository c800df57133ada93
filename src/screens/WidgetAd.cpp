/*
 * Switches an ad button between its two groups, so that one is active whenever the other is not.
 */
#include "screens/WidgetAd.h"

namespace Belmaro {

void WidgetAd::SetReady(bool ready) {
    if (GroupReady) GroupReady->SetActive(ready);
    if (GroupWaiting) GroupWaiting->SetActive(!ready);
}

void WidgetAd::DeclareFields(Keel::ConstructionGroup& group) {
    group.Heading("Groups");
    group.Field("GroupReady", GroupReady);
    group.Field("GroupWaiting", GroupWaiting);
}

} // namespace Belmaro
