/*
 * Defines the edit wrapper's destructor out of line, in one place.
 */
#include "Edit.h"

CEdit::~CEdit() = default;
