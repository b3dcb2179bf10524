#include "analytics/TenjinHelper.h"

void TenjinHelper::TenjinConnect() {
  client_ = Brindle::Analytics::TenjinClient::getInstance(KEY);
  client_->SetAppStoreType(_CurrentStoreBuild);
  client_->Connect();
}
