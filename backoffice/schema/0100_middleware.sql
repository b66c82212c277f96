-- Workstation users that may join the middleware. password_hash holds
-- "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>", never a password. The empty user name
-- is the account of stations that join without a user name.
CREATE TABLE mw_user (
    user_name     TEXT PRIMARY KEY,
    password_hash TEXT NOT NULL,
    enabled       INTEGER NOT NULL DEFAULT 1
);
