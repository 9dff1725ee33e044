// CExComboBox: a combo box that tells its parent of the Enter key with
// kEnterMessage (0, 0) and still lets the key through.
//
// Threads: the user-interface thread.
#pragma once

#include "ComboBox.h"

class CExComboBox : public CComboBox {
public:
    static constexpr UINT kEnterMessage = 2369;

    BOOL PreTranslateMessage(MSG* msg) override;
};
