-- Demo workstation users (passwords in the README, only their hashes here).
INSERT INTO mw_user (user_name, password_hash) VALUES
    ('', 'pbkdf2-sha256$100000$5133a9fdf55be89fa1233569517ee344$15b7e3c043dff66140ac3487654e625553150eee2ad18696b4e3ea9558af69d1'),
    ('tarn', 'pbkdf2-sha256$100000$3ca01bbbbb1f8b814d5f296166db7feb$20694f0b676b0ebdc01463d9230592eba15f2a1d13a7384f33a9a3f088e52d11');
