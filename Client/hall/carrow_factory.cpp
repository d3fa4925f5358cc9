/*
 * Holds one process-wide factory, built with its defaults on first use; setting it replaces both
 * functions together.
 */
#include "carrow_factory.h"

#include <utility>

namespace {

CarrowFactory& Installed()
{
    static CarrowFactory factory;
    return factory;
}

} // namespace

void SetCarrowFactory(CarrowFactory factory) { Installed() = std::move(factory); }

const CarrowFactory& GetCarrowFactory() { return Installed(); }
