/*
 * Returns a boss app's _scroll and _body pointers; app must not be null.
 */
#include "dev/app_staging.h"

#include "laptop/boss_app.h"

QScrollArea* AppStaging::scroll(BossApp* app) { return app->_scroll; }

QWidget* AppStaging::body(BossApp* app) { return app->_body; }
