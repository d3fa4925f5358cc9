#include "tambor_app.h"

TamborApp& TheTamborApp()
{
    static TamborApp app;
    return app;
}
