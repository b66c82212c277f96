-- The repo window's inquiry list reads the inquiries an operator gave or his inquiry groups gave.
CREATE INDEX IF NOT EXISTS idx_tbankinquire_director ON tbankinquire (l_direct_operator, c_busin_class);
