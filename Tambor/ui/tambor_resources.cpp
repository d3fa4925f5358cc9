/*
 * Ties resource numbers to picture files under TamborRes. The constants are namespace-scope
 * objects, so their constructors run during static initialisation and nothing here has to be
 * called; a new picture needs a number in the header and an entry here.
 */
#include "tambor_resources.h"

#include "program_resources.h"

namespace {

const ResourceFileRegistration kIcon(ResourceKind::Icon, IDR_MAINFRAME, u"TamborRes\\tambor.png");
const ResourceFileRegistration kAfter(ResourceKind::Bitmap, IDB_SLIDER_AFTER, u"TamborRes\\slider_after.bmp");
const ResourceFileRegistration kBefore(ResourceKind::Bitmap, IDB_SLIDER_BEFORE, u"TamborRes\\slider_before.bmp");
const ResourceFileRegistration kMicrophone(ResourceKind::Bitmap, IDB_MICROPHONE, u"TamborRes\\microphone.bmp");
const ResourceFileRegistration kThumb(ResourceKind::Bitmap, IDB_SLIDER_THUMB, u"TamborRes\\slider_thumb.bmp");
const ResourceFileRegistration kSpeaker(ResourceKind::Bitmap, IDB_SPEAKER, u"TamborRes\\speaker.bmp");

} // namespace
