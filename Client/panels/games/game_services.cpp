/*
 * Holds the one set of callbacks that all callers share.
 */
#include "game_services.h"

GameServices& GetGameServices()
{
    static GameServices services;
    return services;
}
