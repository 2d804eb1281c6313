#pragma once

#include "core/common/product.h"

#include <QSettings>

// The per-user store as on a fresh account: empty under Kelvot's own name and
// under the name an earlier release used.
inline void clearUserStore() {
    for (const char* organisation : {Product::organisation, Product::formerOrganisation})
        QSettings(QSettings::NativeFormat, QSettings::UserScope, organisation, Product::name)
            .clear();
}
