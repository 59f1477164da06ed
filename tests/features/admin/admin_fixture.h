#pragma once
// The application over fakes, signed in as an administrator of a server account (user id "u-1"), with
// the console's requests answered by a small list of users; questions and toasts are recorded by the
// Account tab's fixture.

#include "profile_fixture.h"

namespace elmaro::test {

inline OrderedJson adminMe() {
    OrderedJson me = FakeServer::sampleMe();
    me["isAdministrator"] = true;
    me["roles"] = OrderedJson::array({"admin"});
    return me;
}

// Ann (active, no status given), Ben (suspended administrator with an id needing encoding), Cy (deleted),
// Dee (deletion pending), the administrator's own card and one without an id.
inline OrderedJson sampleUsers() {
    return jsonOf("{'users':["
                  "{'oid':'u-2','name':'Ann Lee','email':'ann@x.io','transactions':4},"
                  "{'oid':'a/b c','name':'Ben','email':'ben@x.io','status':'suspended','isAdmin':true},"
                  "{'oid':'u-4','name':'Cy','email':'cy@x.io','status':'deleted'},"
                  "{'oid':'u-5','name':'Dee','email':'dee@x.io','status':'deletion_pending'},"
                  "{'oid':'u-1','name':'Amina Otieno','email':'amina@x.io','isAdmin':true},"
                  "{'name':'Nobody','email':'none@x.io'}"
                  "],'total':6,'page':1}");
}

struct AdminFixture : ProfileFixture {
    AdminFixture() {
        server.reply("GET", QStringLiteral("/v1/admin/users"), FakeReply::envelope(sampleUsers()));
        if (!signInServer(adminMe())) qFatal("the administrator could not sign in");
    }
    QList<SeenRequest> usersRequests() const { return server.requestsTo(QStringLiteral("/v1/admin/users")); }
    QList<SeenRequest> patches() const {
        QList<SeenRequest> out;
        for (const SeenRequest& r : server.requests())
            if (r.method == "PATCH") out << r;
        return out;
    }
};

} // namespace elmaro::test
