-- The pools the stock-pool engine finds by serial number or by name.
select l_serial_id, vc_trade_name, c_trade_type, l_fund_id, l_dimlayer_id from ttradetypes order by l_serial_id
