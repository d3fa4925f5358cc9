// How the main window makes and releases its hall client: Carrow's own
// functions unless a test gives its own.
#pragma once

#include "carrow.h"

#include <functional>

struct CarrowFactory {
    std::function<CCarrow*()> create = &CreateCarrowObject;
    std::function<void(CCarrow*)> release = &ReleaseCarrowObject;
};

void SetCarrowFactory(CarrowFactory factory);
const CarrowFactory& GetCarrowFactory();
