// NewFormObrazac, "Formiranje obrazaca K-Dm": the obligor, the period, the
// type of calculation and the delivery chosen in fields of the window's
// own, each checked by the core as it is left, and "&Obrada obveznika"
// forming the form on a worker thread (forms/form_creation.h). The window
// keeps the shared globals in step with its fields, so page A, the copy
// windows and the collective file see the form just formed.
#pragma once

#include <QWidget>

#include "app/globals.h"
#include "data/record_layer.h"
#include "ui/record_form.h"

namespace kdm::ui {

// The radio choices of the delivery.
inline constexpr const char* kSingleDelivery = "Pojedinačno slanje";
inline constexpr const char* kCollectiveDelivery = "Zbirno slanje";

// The forming window over `parent` (none: a window of its own). With the
// placeholder MBG of the authorised person it says so and fills nothing
// in. After an obligor was processed completely the copy window
// KopiranjeDatoteke opens over it; after the first obligor of a new
// collective file it stays with "Dodaj u file". It deletes itself when
// closed.
RecordForm* openNewFormObrazac(DataStore& store, Globals& GLO, QWidget* parent = nullptr);

}  // namespace kdm::ui
