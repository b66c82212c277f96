-- Every node of one grouping dimension with its parent.
select l_serial_id, l_parent_id from ttradetypes where c_trade_type = :c_trade_type order by l_serial_id
