/*
 * Holds the one shared HornPickers object, created empty on first use.
 */
#include "horn_pickers.h"

HornPickers& GetHornPickers()
{
    static HornPickers pickers;
    return pickers;
}
