/*
 * Uses the Image's fill amount as its only progress state: each frame reads it, adds to it and
 * derives both texts from the result. onStart must have found the Image first, since frameTick
 * dereferences it unchecked.
 */
#include "menu/loadingtext.h"

#include <string>

#include "host/core/Entity.h"
#include "host/core/Fault.h"
#include "host/core/Time.h"
#include "host/render/Image.h"
#include "host/render/LayoutRect.h"
#include "host/render/TextLabel.h"

void loadingtext::describe(host::TypeBuilder<loadingtext>& t) {
  t.field("speed", &loadingtext::speed, "fill added per second; 1 is a full bar")
      .field("text", &loadingtext::text, "the percentage")
      .field("textNormal", &loadingtext::textNormal, "the status text");
}

void loadingtext::onStart() {
  rectComponent = &requireComponent<host::LayoutRect>();
  imageComp = rectComponent->entity().findComponent<host::Image>();
  if (!imageComp) host::fault("the loading bar has no Image to fill on its entity");
  imageComp->setFillAmount(0);
}

void loadingtext::frameTick() {
  host::Image& bar = *imageComp;
  if (bar.fillAmount() == 1.0f) {  // full: empty it, and show that for one frame
    bar.setFillAmount(0);
    text->text = "0%";
    return;
  }
  bar.setFillAmount(bar.fillAmount() + time().deltaTime * speed);
  // The cast drops the fraction, so a fill of 0.339 gives 33 and still reads "Loading...". At 0 no
  // branch matches and the status text keeps its previous words.
  const int p = static_cast<int>(bar.fillAmount() * 100.0f);
  if (p >= 1 && p <= 33)
    textNormal->text = "Loading...";
  else if (p >= 34 && p <= 67)
    textNormal->text = "Downloading...";
  else if (p >= 68 && p <= 100)
    textNormal->text = "Please wait...";
  text->text = std::to_string(p) + "%";
}

HOST_COMPONENT(loadingtext);
