#pragma once

#include "StepRecord.h"
#include "basket/BasketLine.h"
#include "basket/DeliveryAddress.h"
#include "catalogue/Category.h"
#include "common/DeploymentSettings.h"
#include "server/proxy/TClientModule2.h"
#include "server/table/TFDMemTable.h"

#include <array>
#include <optional>
#include <vector>

namespace solbargo::load {

enum Step { SignIn, Articles, Photo, Addresses, OrderMail, Journey, StepCount };

const char *stepName(int step);

// Everything one session recorded during the run.
struct SessionRecord {
    std::array<StepRecord, StepCount> steps;
    QStringList sentOrders; // references of the orders the server said it sent
    QStringList failedOrders; // refused or unanswered: none of them may reach the outbox
};

// One customer using the application's own data module; its connection and session last as
// long as the object. Not shared between threads.
class CustomerJourney {
public:
    CustomerJourney(const DeploymentSettings &settings, int session, QString runTag);

    // Journey number `journey` of this session: sign-in, two categories, a photo, the delivery
    // addresses, an order of three lines sent by mail. Stops at the first failed step. Never throws.
    void run(int journey, SessionRecord &record);

private:
    TServerMethods1Client &proxy() { return *m_module.ServerMethods1Client(); }
    QString signIn(int journey);
    QString loadArticles(TFDMemTable &table, Category category);
    QString fetchPhoto(int journey);
    QString fetchAddresses();
    QString sendOrder(int journey, SessionRecord &record);
    std::vector<BasketLine> basketLines(int journey);

    DeploymentSettings m_settings;
    int m_session;
    QString m_runTag;
    TClientModule2 m_module;
    QString m_account;
    TFDMemTable m_client;
    std::array<TFDMemTable, 2> m_articles;
    TFDMemTable m_addresses;
    std::optional<DeliveryAddress> m_delivery;
};

} // namespace solbargo::load
